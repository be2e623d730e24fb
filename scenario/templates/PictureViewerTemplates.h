#pragma once

namespace eng {
class Object;
class Templates;
}  // namespace eng

// The picture viewer's UI template "ImagePopManager" and the character
// window "CharaWindow100", built in code at the 720 x 1280 reference size.
//
//   "ImagePopManager"     ImagePopManager over a shade (hidden)
//     "box"               buttonEffect: the box that pops in
//       "scrollView"      the 484-wide scroll view, clipping, with "content", the page strip
//       "pointRoot"       the page dots
//       "btnClose"        ImagePopManager::BtnClose
//       "prefabImgType1"  the page of a single picture, its "img" zoomable (hidden)
//       "prefabImgType2"  a page of several (hidden)
//       "prefabPoint"     a page dot (hidden)
//
//   "CharaWindow100"      CharaWindowManager with "chara0" ... "chara2" and "btnClose"
eng::Object* buildPictureViewer(eng::Object& parent);
eng::Object* buildCharaWindow(eng::Object& parent);

void registerPictureViewerTemplates(eng::Templates& templates);
