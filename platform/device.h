// A device shows the virtual console and delivers keys.
#pragma once

namespace con {

// A key as a device delivers it: 0 to 255 for a plain key, EXTENDED + scan
// code for an extended key (which the keyboard hands out as 0, then the scan).
constexpr int EXTENDED = 256;

class Device {
 public:
  virtual ~Device() = default;
  // Brings what the user sees up to date with the virtual console.
  virtual void present() = 0;
  // Waits for one key.
  virtual int readKey() = 0;
  // True when a key is waiting.
  virtual bool keyWaiting() = 0;
  virtual void bell() = 0;
};

// Thrown from a key read when the user took a way out that the device
// offered (the leave key of the too-small terminal's notice); the program
// catches it where it ends normally.
struct EndRequested {};

// The device in use; without one, the console draws nowhere, the bell is
// silent and reading a key is a programming error.
void setDevice(Device* device);
Device* device();

}  // namespace con
