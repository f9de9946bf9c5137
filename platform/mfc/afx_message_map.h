// Message maps of our small dialog-class layer: a class lists the messages and commands it
// handles in a static table, which dispatch walks before the default handling.
#pragma once
#include <windows.h>

class CCmdTarget;
using AfxHandler = void (CCmdTarget::*)();
using AfxCursorHandler = HCURSOR (CCmdTarget::*)();  // its result is the message's result

struct AfxMessageMapEntry {
    UINT message;    // 0 ends the table
    UINT commandId;  // for WM_COMMAND entries
    AfxHandler handler;
    AfxCursorHandler cursorHandler;
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    // Runs the handler of message (and, for WM_COMMAND, command id) when the class lists one.
    // Returns true when it did, with the handler's result in result.
    bool DispatchMessageMap(UINT message, UINT commandId, LRESULT& result);

protected:
    virtual const AfxMessageMapEntry* GetMessageMap() const { return nullptr; }
};

#define DECLARE_MESSAGE_MAP() \
protected:                    \
    const AfxMessageMapEntry* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                    \
    const AfxMessageMapEntry* theClass::GetMessageMap() const {   \
        using ThisClass = theClass;                               \
        static const AfxMessageMapEntry entries[] = {
#define END_MESSAGE_MAP()                     \
    {0, 0, nullptr, nullptr}};                \
        return entries;                       \
    }

#define ON_WM_PAINT() \
    {WM_PAINT, 0, static_cast<AfxHandler>(static_cast<void (ThisClass::*)()>(&ThisClass::OnPaint)), nullptr},
#define ON_WM_QUERYDRAGICON()            \
    {WM_QUERYDRAGICON, 0, nullptr,       \
     static_cast<AfxCursorHandler>(static_cast<HCURSOR (ThisClass::*)()>(&ThisClass::OnQueryDragIcon))},
#define ON_COMMAND(id, handler) \
    {WM_COMMAND, UINT(id), static_cast<AfxHandler>(static_cast<void (ThisClass::*)()>(&handler)), nullptr},
