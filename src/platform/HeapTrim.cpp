#include "platform/HeapTrim.h"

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
