#include "platform/HeapTrim.h"

// Any C library header says which library this is; without one __GLIBC__ is not yet defined
// here and the hand-back would quietly compile to nothing.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zt {

void handBackFreedHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace zt
