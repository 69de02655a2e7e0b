// OpenGL control: a picture control of a panel turned into an OpenGL drawing
// surface (OpenGL 1.1 fixed function and GLU, compatibility context). The
// control keeps numbered view and light attributes; a refresh prepares a
// frame from them (cleared, camera and lights set, matrix mode modelview) and
// raises EVENT_OGL_REFRESH (1001) to the picture control's callback with the
// control's drawing context current, then shows the frame.
//
// Qt stays behind this header. Every call given a bad handle or id does
// nothing and returns a negative code.
#pragma once

// ---- results --------------------------------------------------------------
enum {
    OGLE_NoError = 0,
    OGLE_BadHandle = -2,       // no panel with that handle
    OGLE_BadControl = -3,      // no such control, or not a converted picture control
    OGLE_BadAttribute = -4,    // not an attribute of the OpenGL control
    OGLE_BadValue = -5,        // value refused (wrong type, out of range, null address)
    OGLE_NotPicture = -6,      // OGLConvertCtrl given a control that is not a picture
};

// ---- attributes ---------------------------------------------------------------
// int attributes are read and written as int, double attributes as double;
// the other type converts (a double rounds to the nearest int).
enum {
    OGLATTR_DRAWING_VISIBLE = 10003,   // int: 1 shows the drawing, 0 hides it
    OGLATTR_10005 = 10005,             // int, kept, no effect

    // View. The eye looks at the centre from the distance, placed by the two
    // angles a1 (first) and a2 (second) at
    //   centre + distance * (cos a1, sin a1 * sin a2, sin a1 * cos a2)
    // of the frame the callback receives, with +x of that frame up on the
    // screen (up along the second angle's circle when looking along x).
    OGLATTR_10030 = 10030,             // int, kept, no effect
    OGLATTR_10031 = 10031,             // int, kept, no effect
    OGLATTR_VIEW_ANGLE_2 = 10032,      // double, degrees
    OGLATTR_VIEW_ANGLE_1 = 10033,      // double, degrees
    OGLATTR_VIEW_DISTANCE = 10034,     // double, scene units
    OGLATTR_10035 = 10035,             // int, kept, no effect
    OGLATTR_VIEW_CENTER_X = 10036,     // double, scene units
    OGLATTR_VIEW_CENTER_Y = 10037,     // double
    OGLATTR_VIEW_CENTER_Z = 10038,     // double
    OGLATTR_BG_COLOR = 10045,          // int 0xRRGGBB: the clear colour
    OGLATTR_10046 = 10046,             // int, kept, no effect
    OGLATTR_10047 = 10047,             // int, kept, no effect
    OGLATTR_10048 = 10048,             // int, kept, no effect
    OGLATTR_VIEW_COLOR = 10050,        // int 0xRRGGBB, kept, no effect
    OGLATTR_10051 = 10051,             // int, kept, no effect

    // Lights: the light attributes address the light selected last.
    OGLATTR_LIGHT_SELECT = 10052,      // int, light number 1 to OGL_MAX_LIGHTS
    OGLATTR_LIGHT_ENABLE = 10053,      // int: non-zero switches the light on
    OGLATTR_LIGHT_COLOR = 10054,       // int 0xRRGGBB
    OGLATTR_LIGHT_ANGLE_2 = 10055,     // double, degrees: a directional light
    OGLATTR_LIGHT_ANGLE_1 = 10056,     // double, degrees: from the direction the view angles give
    OGLATTR_10057 = 10057,             // double, kept, no effect
    OGLATTR_10058 = 10058,             // int, kept, no effect
    OGLATTR_LIGHT_AMBIENT = 10059,     // double: ambient part, a factor of the colour
    OGLATTR_LIGHT_DIFFUSE = 10060,     // double: diffuse part, a factor of the colour
    OGLATTR_LIGHT_SPECULAR = 10061,    // double: specular part, a factor of the colour
    OGLATTR_10062 = 10062,             // int, kept, no effect
    OGLATTR_10063 = 10063,             // double, kept, no effect
    OGLATTR_10064 = 10064,             // int, kept, no effect
};

enum { OGL_MAX_LIGHTS = 8 };

// Turns picture control `control` of the panel into the OpenGL control and
// returns the id through which it is addressed (the control's own id), or a
// negative code. Converting it again returns the id and keeps its state.
// Where no OpenGL context can be made, says so once on stderr; the control
// then keeps its attributes but draws nothing and raises no refresh event.
int OGLConvertCtrl(int panel, int control);
// Ends the control's OpenGL use; it is a plain picture again.
int OGLDiscardCtrl(int panel, int id);

int OGLSetCtrlAttribute(int panel, int id, int attribute, int value);
int OGLSetCtrlAttribute(int panel, int id, int attribute, double value);
int OGLGetCtrlAttribute(int panel, int id, int attribute, int *value);
int OGLGetCtrlAttribute(int panel, int id, int attribute, double *value);

// Draws one frame now: the callback gets EVENT_OGL_REFRESH with the control's
// context current, and the frame is on the screen on return. Nothing is drawn
// while the drawing, the control or its panel is hidden; the frame is drawn
// when it shows again. The layer also raises the event on its own when the
// drawing is shown (first or again) or resized.
int OGLRefreshGraph(int panel, int id);

// 1 when OpenGL drawing contexts can be made on this display, else 0.
int OGLAvailable(void);
