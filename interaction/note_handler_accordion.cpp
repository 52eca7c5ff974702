// Stradella basses and chords on accordion staffs.
#include "interaction/note_handler.h"

void SetStradellaNote(CMIDIevent&, int, bool, int) {}
int CTirvonSelectNote::StradellaPitch(int, int, int) const { return 48; }
void CTirvonSelectNote::AddStradellaCompanions(int, const CMIDIevent&, int, int) {}
bool CTirvonSelectNote::IsStradellaCompanion(const CMIDIevent&, const CMIDIevent&, int, int) { return false; }
bool CTirvonSelectNote::IsInStaffRange(int, int, int) const { return true; }
void CTirvonSelectNote::AccordionRelease(unsigned, SPagePoint) {}
void CTirvonSelectNote::DropStradellaRow(int, int, int) {}
