// Link to the unit: serial link (R6tCom.cpp), connection (R6tComConnexion.cpp),
// menu protocol (R6tComMenu.cpp), measurement streams (R6tComMesures.cpp).
#pragma once

#include "interface/R6tGere.h"

constexpr int R6T_BUFS_SIZE = 4096;
extern char BufS[R6T_BUFS_SIZE];   // last reply, always zero-terminated for lines

// Identity word of the maker that the connection accepts.
extern const char R6T_MOT_CONSTRUCTEUR[];

// Connection.
void R6tComInit(int panel);
int R6tComOuvrirPort(void);
void R6tComAfficherDefautInit(int panel, int code);
void R6tComQuitter(int panel);

// Serial link.
void R6tComEmissionByte(char byte);
void R6tComEmissionStr(const char *bytes, int count);
int R6tComReception(int count, int terminator, char expected);
// Failed receptions since the last reset, and consecutive bad binary frames
// (0 to 2 between calls).
int R6tComEchecs(void);
int R6tComEchecsTrame(void);

// Menu protocol.
int R6tComCodeCalibre(float range);
int R6tComCodeMode(const char *text);
char R6tComAckBin(void);
void R6tComGoTo(char command);
char R6tComLireMenu(int panel);
void R6tComLireEtalon(char leave);
int R6tComLireVal(void);
void R6tComEcrireChoix(int n);
void R6tComEcrireCanaux(const char *mask);
void R6tComLireFrequence(char leave);
void R6tComReglerFrequence(int target);
void R6tComEcrireCalibre(int panel, int code);
void R6tComVerifierCalibre(int panel);
void R6tComEcrireParam(int panel, int mode, const char *mask, int frequency);
void R6tComReglerSeuils(int target);
void R6tComEcrireSeuils(int panel, int millivolts);

// Measurement streams.
void R6tComQuitterMesure(void);
char R6tComLireMesure(char flush);
char R6tComMesureVisu(char flush);
char R6tLectureBinaire(const R6tBlocAcq *acq, double out[8]);

// True only after a read of R6tLectureBinaire that withdrew the good frame
// read just before it. A byte lost inside a frame makes its read end on the
// next frame's '#', so the next read begins with '@' (a byte added shifts
// the other way): a complete read with a wrong header after a good frame
// shows that frame misaligned. Its counter is taken back from the sequence
// and the caller drops the frame. A time-out or a short read withdraws nothing.
char R6tComTrameRetiree(void);

// The unit's 16-bit frame counter followed across its wraps.
struct R6tSuiteTrames {
    int precedent;     // counter of the last good frame, -1 before the first
    long long tours;   // wraps since the first frame
};
void R6tComSuiteDebut(R6tSuiteTrames *suite);
// Rank of a frame's counter in the stream: wraps x 65536 + counter, a wrap
// counted whenever the counter is below the last one. Any step is taken:
// the rank never goes back, and samples the unit skipped are a gap.
long long R6tComSuiteRang(R6tSuiteTrames *suite, int compteur);
// The frames that follow belong to a new stream (a measurement starts).
void R6tComDebutTrames(void);

// ---- decoding of the replies ---------------------------------------------------
// Functions of the bytes alone, which the reads call on BufS. Lines are
// matched as formatted input: a blank matches any white space, none too; %s
// takes a word; a line that matches in part fills the fields before the
// mismatch, the others keep their values. Words are cut to their field.

// Line 1 to 11 of the main menu into the fields of cfg that it gives: 3 the
// identity (deviceName, version), 6 channels, 8 calibre, 9 mode, 11
// frequency; the range and mode lines give the code 0 when they do not match.
// Numbers in the C numeric locale. Other lines change nothing.
void R6tComDecoderMenu(int ligne, const char *texte, R6tConfig *cfg);
// Calibration line of axis 0 to 2 into its midpoint and width in cfg->calib.
void R6tComDecoderEtalon(int axe, const char *texte, R6tConfig *cfg);
// Frequency line ": = %dHz" into cfg->frequency.
void R6tComDecoderFrequence(const char *texte, R6tConfig *cfg);
// Threshold line "Millivolts: %d"; true with its value.
bool R6tComDecoderSeuil(const char *texte, int *millivolts);
// Value line " %d " of the calibration sub-menu; true with its value.
bool R6tComDecoderVal(const char *texte, int *valeur);
// Acknowledgement: its first word into cfg->ack, 1 when the word is "#R"; 0,
// ack unchanged, for a reply without a word.
char R6tComDecoderAck(const char *texte, R6tConfig *cfg);
// Text measurement "X=%fY=%fZ=%fB=%f" into slots 0 to 3 of val, in the C
// numeric locale; then slot 5, the modulus of slots 0 to 2.
void R6tComDecoderMesure(const char *texte, float val[8]);
// Bytes of a binary frame for the acquisition settings; 0 for an axis count
// no frame has (1 to 3).
int R6tComTailleTrame(const R6tBlocAcq *acq);
// The count bytes of a binary frame read for acq, with the calibration of
// R6tG: a good frame moves the counter's sequence on and writes out (time 7,
// the acquired axes in g, modulus 5), whatever its counter and raw counts;
// false for a bad frame (size, header), with out and the sequence unchanged.
bool R6tComDecoderTrame(const unsigned char *octets, int count, const R6tBlocAcq *acq,
                        R6tSuiteTrames *suite, double out[8]);

// ---- shared by the files of the link -------------------------------------------

// Terminators of a reply: a line, an acknowledgement.
constexpr int R6T_FIN_LIGNE = 13;   // carriage return
constexpr int R6T_FIN_ACK = 36;     // '$'
// Pauses of the protocol, in seconds: after an answer, 'x', ' ' and 'A';
// before each stepping byte.
constexpr double R6T_PAUSE_REPONSE = 0.2;
constexpr double R6T_PAUSE_PAS = 0.05;

inline bool R6tComConnecte(void) { return R6tG.connected != 0; }
inline bool R6tComSansErreur(void) { return R6tErreur() == R6T_ERR_AUCUNE; }
// A text field of the record, up to its zero, equals text; false for a field
// without its zero.
bool R6tComChampEgal(const char *field, size_t size, const char *text);
// One reply line read into BufS; the number of bytes stored, 0 for none.
int R6tComLireLigne(void);
// Records the error of repeated failed or unexpected replies.
void R6tComErreurReponse(void);
