#pragma once
// Start-up reads and decodes whole files whose buffers are gone once the first window shows; the
// C library keeps the freed pages unless asked to give them back.
namespace zt {

// Gives the freed heap pages back to the system (glibc); does nothing elsewhere.
void handBackFreedHeap();

}  // namespace zt
