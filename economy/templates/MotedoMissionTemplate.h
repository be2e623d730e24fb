#pragma once

namespace eng {
class Templates;
}

// The charm-point gate's screen "MotedoMission".
void registerMotedoMissionTemplate(eng::Templates& templates);
