// Stand-ins for the converters of attributes, barlines, directions, harmonies
// and note notations until they are written: each leaves the score as it is.
#include "musicxml/converters.h"

void ImportNoteNotations(SMusicXmlImport&, SXmlImportContext&) {}

void ImportNoteBeam(SMusicXmlImport&, SXmlImportContext&) {}
