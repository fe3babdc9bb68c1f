#pragma once
// Groups layer changes on the main thread. Layers change at once either way; the flag records
// whether implicit animations are wanted, for the code that would start them.
namespace ui {

class Transaction {
public:
    static void begin();
    // Ends the innermost group; unbalanced commits are ignored.
    static void commit();
    static void setDisableActions(bool disabled);
    // True inside a group that disabled actions (or whose enclosing group did).
    static bool disableActions();
    static int depth();
};

}  // namespace ui
