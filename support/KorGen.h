// Ready-made boxes of panel file "FKorGen.uir": please-wait box, language
// choice, yes/no and one-button popups, error box.
#pragma once

void KorWait(int parentPanel, const char *text);
void KorFermerWait(char undimParent, double delaySeconds);
int KorChoixLangue(int parentPanel);
char KorPopupValid(int parentPanel, const char *title, const char *message,
                   const char *captionYes, const char *captionNo);
void KorPopup(int parentPanel, const char *title, const char *message, const char *caption);
int KorAfficherErreur(int parentPanel, const char *heading, const char *message,
                      const char *detail, const char *caption3, char showButton2,
                      const char *caption2);
