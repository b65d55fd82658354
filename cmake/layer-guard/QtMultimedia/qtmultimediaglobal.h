// Stands in front of Qt's own header when a core library is compiled: every public header of
// QtMultimedia includes this one first, so any path into QtMultimedia from core code stops here.
#error "A core library includes QtMultimedia: rules and file formats stay Qt Core only; put window code in the window layer."
