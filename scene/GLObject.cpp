// GLObject: see GLObject.h.
#include "GLObject.h"

#include <MenuItem.h>
#include <PopUpMenu.h>

#include <GL/gl.h>

#include "Event.h"
#include "ObjectView.h"

namespace {

// The menu's two groups, each numbered as the field it sets: colours 1 to 5,
// then, after a separator, solidities 0 to 2.
const char* const colourLabels[] = {"White", "Yellow", "Blue", "Red", "Green"};
const char* const solidityLabels[] = {"Solid", "Translucent", "Transparent"};
constexpr int32 firstColour = 1;
constexpr int32 colourCount = 5;
constexpr int32 solidityCount = 3;
constexpr int32 firstSolidityItem = colourCount + 1;

// Adds one item per label, numbered from first, and marks the one numbered
// current; a current value outside the group marks none.
template <size_t count>
void addGroup(BMenu* menu, const char* const (&labels)[count], int32 first, int32 current)
{
	for (size_t i = 0; i < count; i++) {
		BMenuItem* item = new BMenuItem(labels[i], nullptr, 0, 0);
		if (first + int32(i) == current)
			item->SetMarked(true);
		menu->AddItem(item);
	}
}

} // namespace

GLObject::GLObject(ObjectView* parentView) : parentView(parentView)
{
}

GLObject::~GLObject()
{
}

void GLObject::Draw(bool forID, const float* idColor)
{
	glPushMatrix();
	glTranslatef(x, y, z);
	float rotation[16];
	orientation.rotationMatrix(rotation);
	glMultMatrixf(rotation);
	if (forID)
		glColor3fv(idColor);
	DoDrawing(forID);
	glPopMatrix();
}

// The pass that reports a change takes it, before its frame reads the fields:
// a change made while that frame is drawn stays for the next pass.
bool GLObject::SpinIt()
{
	const bool wasChanged = changed.exchange(false);
	turnX += spinX;
	turnY += spinY;
	const bool moved = wasChanged || turnX != lastTurnX || turnY != lastTurnY;
	lastTurnX = turnX;
	lastTurnY = turnY;
	RotateWorldSpace(spinY, spinX);
	return moved;
}

void GLObject::MenuInvoked(BPoint where)
{
	BPopUpMenu* menu = new BPopUpMenu("Object", false, false, B_ITEMS_IN_COLUMN);
	// One colour and one solidity: each group's entries exclude each other.
	menu->SetRadioMode(true, true);
	addGroup(menu, colourLabels, firstColour, color);
	menu->AddSeparatorItem();
	addGroup(menu, solidityLabels, 0, solidity);

	BMenuItem* chosen = menu->Go(where, false, false, false);
	const int32 index = menu->IndexOf(chosen);
	delete menu;

	if (index >= 0 && index < colourCount)
		color = firstColour + index;
	else if (index >= firstSolidityItem && index < firstSolidityItem + solidityCount)
		solidity = index - firstSolidityItem;
	// A dismissed menu changes nothing; a fresh frame is asked for all the
	// same once the menu is gone.
	changed = true;
	if (parentView != nullptr)
		setEvent(parentView->redrawSem);
}

void GLObject::DoDrawing(bool)
{
}

void GLObject::RotateWorldSpace(float aboutY, float aboutX)
{
	Quaternion aroundY;
	aroundY.setRotation(Vector3{0, 1, 0}, float(aboutY * 0.01));
	orientation = aroundY * orientation;
	Quaternion aroundX;
	aroundX.setRotation(Vector3{1, 0, 0}, float(aboutX * 0.01));
	orientation = aroundX * orientation;
}
