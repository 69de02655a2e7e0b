// Bitmap font of the OpenGL drawings: 8 x 13 glyphs drawn through display
// lists, one list per character code. Every call needs the drawing context
// current.
#pragma once

// First name of the font's block of 128 display lists (list FontOffset + c
// draws character c); 0 until the font is built.
extern unsigned int FontOffset;

// Flat shading, then builds the font's display lists in the current context.
// Once per context, before its first text; the lists stay with the context.
void OglInitFont(void);
// Draws the text from the current raster position, 10 pixels per character;
// a character without a glyph draws nothing and does not move.
void OglPrintFont(const char *text);
// Draws the theta sign, then the number and the text ("%d%s", at most 7
// characters together; more are cut).
void OglPrintTeta(signed char number, const char *text);
