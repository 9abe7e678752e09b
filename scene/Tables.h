// Tables: the colours, materials and lights shared by the view and the scene
// objects, and the constants that size the scene. All of it is built in and
// read-only; only bgColor is ever repointed, and only at one of the two
// background triples, never at a triple of its own.
#ifndef WHORLEX_TABLES_H
#define WHORLEX_TABLES_H

// Colour triples: red, green, blue in 0..1, handed to OpenGL by address.
extern const float white[3];
extern const float dimWhite[3];
extern const float black[3];
extern const float foggy[3];
extern const float yellow[3];
extern const float red[3];
extern const float blue[3];
extern const float green[3];

// Indexed by an object's colour (1 White, 2 Yellow, 3 Blue, 4 Red, 5 Green):
// ambient red, green, blue, then diffuse, then specular. Entry 0 repeats entry 4.
extern const float materials[6][9];

// Indexed by a light colour (0 off, 1 white, 2 yellow, 3 red, 4 blue, 5 green):
// the ambient, diffuse and specular triples. Row 0 is empty and never read, since
// colour 0 switches the light off instead.
extern const float* const lights[6][3];

// The background colour: black, or foggy while fog is on. The view's OpenGL
// state code repoints it on the render thread; the set-up reads it before that
// thread starts.
extern const float* bgColor;

extern const float displayScale;
extern const float depthOfView;
extern const float zRatio;

#endif
