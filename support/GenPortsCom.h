// COM port discovery and the port ring.
#pragma once

// Tries ports 1 to 64; writes the ones that open, ascending, into ports (room
// for 64) and returns their count. Each port is closed again at once.
int GenPortsComLibres(int *ports);
// Empties the ring and appends "COM<n>" (value n) for ports[0 .. count-1].
void GenPortsComCtrl(int panel, int control, const int *ports, int count);
