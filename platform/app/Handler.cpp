// BHandler: the receiving end of messages. It keeps no message itself and
// never delivers one; its looper does that on its own thread.
#include <Handler.h>

#include <Looper.h>

namespace {

std::atomic<uint64> sNextToken{1};

} // namespace

BHandler::BHandler(const char* name)
    : fName(name != nullptr ? name : ""), fToken(sNextToken.fetch_add(1, std::memory_order_relaxed)),
      fLooper(nullptr)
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
