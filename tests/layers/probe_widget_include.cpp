// Built only by the layer_guard test: a core source that reaches for a widget must not compile.
#include <QtWidgets/QWidget>

int layerGuardProbe() { return 0; }
