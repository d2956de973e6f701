#pragma once

// Makes the program's own widgets (the form's lists and the static texts)
// known to assistive technology. Qt builds their interfaces only when an
// assistive technology asks for them. Installed once, at the program's start
// (QuendrelApplication::Main), before any of these widgets is made.
void installAccessibleFactory();
