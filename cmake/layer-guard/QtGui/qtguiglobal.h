// Stands in front of Qt's own header when a core library is compiled: every public header of
// QtGui includes this one first, so any path into QtGui from core code stops here.
#error "A core library includes QtGui: rules and file formats stay Qt Core only; put window code in the window layer."
