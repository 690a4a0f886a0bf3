#pragma once
// The keyboard's place is always seen: a picture button with the focus is
// framed whole (the style's own frame lies under its picture), and Tab into
// a group of options lands on the option chosen, so that Space does not
// change a choice on an option the user did not pick. In a group with none
// chosen Tab lands on its first option, framed; Space there chooses it.

// Once, after the application object exists.
void AttivaFuocoVisibile();
