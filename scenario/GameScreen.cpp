#include "scenario/GameScreen.h"

#include "scenario/ADVDatabase.h"

void GameScreen::CustomUpdate() {
    const int n = ADVDatabase::updateTimes();
    if (n <= 0) return;
    for (int i = 0; i < n && nowFadeTime > 0; ++i) UpdateFade();
    for (int i = 0; i < n && nowFlashTime > 0; ++i) UpdateFlash();
}

void GameScreen::UpdateFade() {
    if (nowFadeTime <= 0) return;
    const int m = --nowFadeTime;
    eng::RawImage* overlay = screenImage.get();
    // The count goes on without an overlay, so that nobody waits on it forever.
    if (!overlay) return;
    if (m == 0) {
        // The last step lands exactly, whatever the rounding of the steps before.
        overlay->color = fadeDir == -1 ? eng::Color::clear() : targetColor;
        return;
    }
    eng::Color c = overlay->color;
    c.a = (c.a * float(m) + targetColor.a) / float(m + 1);
    overlay->color = c;
}

void GameScreen::UpdateFlash() {
    const int n = nowFlashTime;
    if (n <= 0) return;
    if (eng::Image* f = flashImage.get()) f->color.a = f->color.a * float(n - 1) / float(n);
    nowFlashTime = n - 1;
}

void GameScreen::setOverlay(eng::Color color) {
    if (eng::RawImage* overlay = screenImage.get()) overlay->color = color;
}

void GameScreen::FadeIn(eng::Color start, eng::Color target, int time) {
    setOverlay(start);
    targetColor = target;
    fadeDir = -1;
    nowFadeTime = time > 0 ? time : 0;
    // A fade of no steps would otherwise leave the start colour standing for good.
    if (time <= 0) setOverlay(eng::Color::clear());
}

void GameScreen::FadeOut(eng::Color start, eng::Color target, int time) {
    setOverlay(start);
    targetColor = target;
    fadeDir = 1;
    nowFadeTime = time > 0 ? time : 0;
    if (time <= 0) setOverlay(target);
}

void GameScreen::FadeInCommon(eng::Color start, int time) { FadeIn(start, eng::Color::clear(), time); }

void GameScreen::FadeOutCommon(eng::Color target, int time) { FadeOut(target.withAlpha(0), target, time); }

void GameScreen::FadeInByName(const std::string& colorName, int time) { FadeInCommon(GetColor(colorName), time); }

void GameScreen::FadeOutByName(const std::string& colorName, int time) { FadeOutCommon(GetColor(colorName), time); }

eng::Color GameScreen::GetColor(const std::string& name) {
    return name == "White" ? eng::Color::white() : eng::Color::black();
}

void GameScreen::SetColor(eng::Color color) {
    setOverlay(color);
    targetColor = color;
}

void GameScreen::RemoveBlack() { setOverlay(eng::Color::clear()); }

void GameScreen::StopFade() {
    nowFadeTime = 0;
    RemoveBlack();
}

void GameScreen::StartFlash(int time) {
    nowFlashTime = time > 0 ? time : 0;
    // A flash of no steps would stay at full alpha for good; it does not show.
    if (eng::Image* f = flashImage.get()) f->color.a = time > 0 ? 1.f : 0.f;
}

void GameScreen::remapReferences(const eng::CloneMap& map) {
    map.remap(screenImage);
    map.remap(flashImage);
}
