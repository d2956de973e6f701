#pragma once

// Whether this Windows test program runs under Wine rather than on Windows:
// some of what Windows does, Wine does differently, and the tests say so
// when they skip it. False on other systems.
bool RunningUnderWine();
