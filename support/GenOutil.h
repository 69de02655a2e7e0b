// Document openers and program launcher.
#pragma once

// The openers join directory and fileName exactly as given, with no separator between them, so the
// caller ends directory with its own separator.
void GenOuvrirSW(const char *directory, const char *fileName);
void GenOuvrirPdf(const char *directory, const char *fileName);
void GenOuvrirHtm(const char *directory, const char *fileName);
void GenOuvrirAgn(const char *directory, const char *fileName);
void GenLancerApplication(const char *path, int windowState);
