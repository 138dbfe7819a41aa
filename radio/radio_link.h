#pragma once

#include "platform/port.h"
#include "radio/civ_frame.h"
#include "radio/pending_answers.h"
#include "radio/radio_models.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

// The line to the radio: the open port, the radio's CI-V address and the line speed. Every frame
// the program sends goes through send(), which writes nothing while no port is open. One object
// for the program's lifetime; the window, the reader and whoever else talks to the radio borrow
// it. Its port and address are replaced only while the reader is not running; the reader reads
// the port from its own thread, everything else is used from the window's thread.
class RadioLink {
  public:
    RadioLink();
    // A link over a port that is already open and set up (tests and the bench).
    RadioLink(std::unique_ptr<Port> port, std::uint8_t radioAddress, std::uint32_t baud = 0);
    ~RadioLink();
    RadioLink(const RadioLink&) = delete;
    RadioLink& operator=(const RadioLink&) = delete;

    // Null while no port is held; a port whose isOpen() is false when its open failed.
    Port* port() const { return m_port.get(); }
    bool isOpen() const;
    // Takes a new port in place of the one held. portName is the operator's name for it
    // ("COM5"), empty for a port not chosen by number.
    void setPort(std::unique_ptr<Port> port, std::string portName = {});
    // Destroys the port held, releasing its device lock before the same device is opened again.
    void dropPort();
    // Hands the port over to the caller (to wrap it in another), leaving none held.
    std::unique_ptr<Port> takePort();
    // Closes the port but keeps it, so the caption can still name it.
    void close();

    std::uint8_t address() const { return m_address; }
    void setAddress(std::uint8_t radioAddress) { m_address = radioAddress; }
    // The radio at the address, from the model table: its frame forms and frequency limits.
    const RadioModel& model() const { return ModelForAddress(m_address); }
    // The highest frequency sent to the radio, where typed values start counting as kHz.
    double topFrequencyMHz() const { return TopFrequencyMHz(model()); }
    // Every frame written is noted here until the radio answers it; the reader takes the notes
    // off from its own thread, to know which command a refusal (FA) is for.
    PendingAnswers& pendingAnswers() { return m_pendingAnswers; }
    // 0 while no speed has been chosen.
    std::uint32_t baud() const { return m_baud; }
    void setBaud(std::uint32_t baud) { m_baud = baud; }
    // Sets the open port to the speed (nothing happens without an open port).
    void configure();

    // "COM5 /dev/ttyUSB0", just the device for a port not chosen by number, empty without one.
    std::string portLabel() const;
    // Why the link is not good, for the caption; empty while it is.
    const std::string& problem() const { return m_problem; }
    void setProblem(std::string problem) { m_problem = std::move(problem); }

    // Builds the frame for this radio and writes it; no pause.
    void send(std::initializer_list<std::uint8_t> commandAndData);
    // Pause(pauseMs), then send: a pause always comes before the frame it paces.
    void sendAfter(int pauseMs, std::initializer_list<std::uint8_t> commandAndData);
    // Writes a frame built before (nothing while no port is open).
    void write(const CivFrame& frame);

  private:
    std::unique_ptr<Port> m_port;
    std::string m_portName;
    std::uint8_t m_address = 0;
    std::uint32_t m_baud = 0;
    std::string m_problem;
    PendingAnswers m_pendingAnswers;
};
