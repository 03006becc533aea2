#pragma once

#include "app/start_program.h"

class QWidget;

namespace gw {

// Runs an external program through startProgram while a small modal window
// says what runs and for how long: the windows repaint but take no input.
ProgramOutcome runProgramWithIndicator(QWidget *parent, const ProgramCall &call, int waitMs = kProgramWaitMs);

} // namespace gw
