#pragma once

#include <string>

// What the radio link asks of the main window. The reader thread calls these from its own
// thread; an implementation that touches widgets carries each call out on its own thread, in the
// order of the calls, without making the caller wait. None of them sends anything to the radio
// from the caller's thread.
class RadioDisplay {
  public:
    virtual ~RadioDisplay() = default;

    // Shows text in the frequency field, converted by the leading-number rule to six decimals.
    virtual void ShowFrequency(const std::string& text) = 0;
    // 0 shows the VFO A icon (139) on the VFO button, 1 the VFO B icon (140); others do nothing.
    virtual void ShowVfoIndicator(int flag) = 0;
    // Checks the mode button with this control ID (1001 to 1007) and clears the other six.
    virtual void SelectModeButton(int controlId) = 0;
    virtual void SetNarrowBox(bool checked) = 0;
    // The radio refused a frequency it was sent (FA), one in a gap between its bands, say. The
    // window then asks the radio for its frequency, so that the field shows where it really is.
    virtual void RadioRefusedFrequency() {}

    // The link's state changed (its port failed or came back, the radio fell silent or spoke
    // again): the caption says so.
    virtual void ShowLinkState() {}
    // The port came back: the window asks the radio for frequency and mode.
    virtual void AskRadioAfterReopen() {}
    // A poll is due: the window sends it (RadioLink::startPoll).
    virtual void PollRadio() {}
};
