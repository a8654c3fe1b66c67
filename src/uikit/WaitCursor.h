// Shows the wait cursor while alive.
#pragma once

namespace uikit {

class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    // Restores the cursor before the guard ends (once).
    void Restore();

  private:
    bool active_ = true;
};

}  // namespace uikit
