#pragma once

// The hourglass of long operations, restored on every exit path. Without a
// GUI application (tests of the logic library), and off the user-interface
// thread, the guards do nothing.
namespace talvo {

bool IsHourglassCursor();
bool IsDefaultCursor();

class TfwHourglass final {
public:
    // onlyFromDefault: leave the cursor alone when something else already set one.
    explicit TfwHourglass(bool onlyFromDefault = false);
    ~TfwHourglass();
    TfwHourglass(const TfwHourglass &) = delete;
    TfwHourglass &operator=(const TfwHourglass &) = delete;
    // Gives the cursor back before the end of the scope.
    void restore();

private:
    bool m_set = false;
};

// While a question is asked during a long operation, the arrow shows.
class TfwNormalCursorWhileAsking final {
public:
    TfwNormalCursorWhileAsking();
    ~TfwNormalCursorWhileAsking();
    TfwNormalCursorWhileAsking(const TfwNormalCursorWhileAsking &) = delete;
    TfwNormalCursorWhileAsking &operator=(const TfwNormalCursorWhileAsking &) = delete;

private:
    bool m_set = false;
};

} // namespace talvo
