// No-op entry points of the parts still to come; see app/seams.h.

#include "app/seams.h"

namespace tavlin {


}  // namespace tavlin
