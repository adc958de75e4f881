#include "viewer/Routines.h"

namespace selfshow {

uint8_t EditField(Viewer&, FieldView) { return EscChar; }

}  // namespace selfshow
