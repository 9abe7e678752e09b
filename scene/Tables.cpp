// Tables: see Tables.h.
#include "Tables.h"

const float white[3] = {1.0, 1.0, 1.0};
const float dimWhite[3] = {0.25, 0.25, 0.25};
const float black[3] = {0.0, 0.0, 0.0};
const float foggy[3] = {0.4, 0.4, 0.4};
const float yellow[3] = {1.0, 1.0, 0.0};
const float red[3] = {1.0, 0.0, 0.0};
const float blue[3] = {0.0, 0.0, 1.0};
const float green[3] = {0.0, 1.0, 0.0};

// Every channel is at the strong level where the object's colour holds that
// primary (white holds all three, yellow red and green) and at the weak level
// elsewhere: ambient 0.1745 / 0.03175, diffuse 0.61424 / 0.10136, specular
// 0.727811 / 0.626959.
const float materials[6][9] = {
    // 0: red again, never chosen
    {0.1745, 0.03175, 0.03175, 0.61424, 0.10136, 0.10136, 0.727811, 0.626959, 0.626959},
    // 1: white
    {0.1745, 0.1745, 0.1745, 0.61424, 0.61424, 0.61424, 0.727811, 0.727811, 0.727811},
    // 2: yellow
    {0.1745, 0.1745, 0.03175, 0.61424, 0.61424, 0.10136, 0.727811, 0.727811, 0.626959},
    // 3: blue
    {0.03175, 0.03175, 0.1745, 0.10136, 0.10136, 0.61424, 0.626959, 0.626959, 0.727811},
    // 4: red
    {0.1745, 0.03175, 0.03175, 0.61424, 0.10136, 0.10136, 0.727811, 0.626959, 0.626959},
    // 5: green
    {0.03175, 0.1745, 0.03175, 0.10136, 0.61424, 0.10136, 0.626959, 0.727811, 0.626959},
};

const float* const lights[6][3] = {
    {nullptr, nullptr, nullptr}, {dimWhite, white, white}, {dimWhite, yellow, yellow},
    {dimWhite, red, red},        {dimWhite, blue, blue},   {dimWhite, green, green},
};

const float* bgColor = black;

const float displayScale = 1.0;
const float depthOfView = 30.0;
const float zRatio = 10.0;
