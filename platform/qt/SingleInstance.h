// SingleInstance: one running copy of a program per user and display. The
// first copy claims a local socket named after the signature, the user and
// the display, and listens on it; a later copy finds it there, asks it to come
// to the front and steps aside. It must never keep a start from happening
// because of a crashed copy, and never reaches past this user and display.
#ifndef _KIT_SINGLE_INSTANCE_H
#define _KIT_SINGLE_INSTANCE_H

#include <functional>
#include <memory>
#include <string>

namespace BPrivate {

class SingleInstance
{
public:
	// What a running copy asked to come to the front answers.
	enum class Answer {
		Raised,      // its windows are in front
		NotShownYet, // it is starting and shows its window in a moment
		Leaving,     // it is quitting and has nothing to bring back
	};

	// onRaise runs on the GUI thread each time a later copy asks this one to
	// come to the front, with the activation token the later copy was started
	// with (Wayland's xdg-activation), or "" when it had none. Told Leaving,
	// the later copy waits for this one to give the name up and runs in its
	// place; told NotShownYet, it asks again until the window is up, and runs
	// on its own beside this one, saying so, when it never is.
	explicit SingleInstance(std::function<Answer(const std::string& activationToken)> onRaise);
	~SingleInstance(); // gives the name up
	SingleInstance(const SingleInstance&) = delete;
	SingleInstance& operator=(const SingleInstance&) = delete;

	// True when this copy is the first: it then holds the name and listens.
	// False when a live copy holds it; that copy has been asked to come to
	// the front. A copy that is leaving or has not shown its window yet is
	// waited for, a few seconds at most. Call it once, on the
	// GUI thread, after the desktop's application object exists. When the name cannot be listened
	// on at all, the answer is still true: the program runs, only without the claim.
	bool Claim(const char* signature);

	// Where the claim for this signature is made, for this user and display:
	// in XDG_RUNTIME_DIR, or without it in a folder of this user's alone in
	// the temporary folder. "" when there is no such folder; Claim then says
	// so in one line and the program runs without the claim.
	static std::string NameFor(const char* signature);

private:
	struct Private;
	std::unique_ptr<Private> fPrivate;
};

} // namespace BPrivate

#endif
