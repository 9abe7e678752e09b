// BHandler: the receiving end of messages. It keeps no message itself and
// never delivers one; its looper does that on its own thread.
#include <Handler.h>

#include <Looper.h>

BHandler::BHandler(const char* name) : fName(name != nullptr ? name : ""), fLooper(nullptr)
{
}

BHandler::~BHandler()
{
	BLooper* looper = fLooper.load();
	if (looper != nullptr && looper != this)
		looper->RemoveHandler(this);
}

void BHandler::MessageReceived(BMessage*)
{
}

BLooper* BHandler::Looper() const
{
	return fLooper.load();
}

const char* BHandler::Name() const
{
	return fName.c_str();
}
