#pragma once

// OpenGL ES 3.0 on the desktop (Mesa) and WebGL2 in the browser share one header.
#include <GLES3/gl3.h>
