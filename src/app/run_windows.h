// The run's two forms told of each other: the display (MainForm) and the
// start window (frmFullScreen), which sit in units that do not know each
// other. Shared by the program and the benchmark's run.
#pragma once

class TMainForm;
class TfrmFullScreen;

// From the start window's hand-over on, losing the foreground ends the run;
// while nobody sees the run, the start window's timer sleeps with the
// displays.
void ConnectRunWindows(TMainForm& main, TfrmFullScreen& start);
