// How the texts shown to the user are made: the measurement system of the
// lengths and the interface language that picks the pieces of bilingual
// texts. The composition reads both once at start-up (from the settings and
// the locale) and hands them to each document through its services, so no
// text depends on a process-wide setting; a change of either applies at the
// next start.
#pragma once

#include "model/length_text.h"

#include <string>

struct STextConventions {
    MeasurementSystem measurement = MeasurementSystem::Metric;
    // The interface language's three-letter abbreviation in upper case
    // ("ENU", "NLD"), as platform/language.h names languages.
    std::string language = "ENU";
};
