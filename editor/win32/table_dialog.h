// The pattern the data-table dialogs share: a table of records with a current one, moved through
// with "<" and ">", rows inserted, appended and deleted, the table saved and read again, fields
// stored as they are edited, an optional kind chosen by radio buttons and an optional icon cell
// drawn from an icon sheet into the composition image.
#pragma once
#include <windows.h>

#include <cstddef>
#include <string>

#include "editor/table_edit.h"
#include "editor/win32/editor_dialog.h"
#include "media/video.h"

// An icon sheet and the cell of it a dialog draws: icon number - 1 selects the cell, none below 1.
struct IconSheet {
    VIDEO* sheet;
    const char* path;      // loaded when the dialog opens (null: loaded by the dialog itself)
    int cellWidth, cellHeight, perRow;
    int x, y;              // where the cell is drawn, relative to the dialog
};

// Draws cell (column, row) of the sheet at the sheet's place in dialog when the cell lies inside
// the loaded picture; nothing otherwise.
void DrawIconCell(HWND dialog, const IconSheet& icons, int column, int row);
// Draws the cell of icon number n (counted from 1) in reading order.
void DrawIconNumber(HWND dialog, const IconSheet& icons, int n);

struct TableDialogSpec {
    int templateId;
    const char* path;          // the table file, also the save question
    const char* fullMessage;
    bool (*read)(const char*);
    bool (*write)(const char*);
    RowEdit (*insert)(int at);
    RowEdit (*append)(int& current);
    RowEdit (*remove)(int& current);
    int* count;
    void* (*record)(int index);  // the record at index (index within capacity)
    const RecordField* fields;
    size_t fieldCount;
    bool storeOnChange;        // numbers stored at every change (else when the edit loses the focus);
                               // texts always when the edit loses the focus
    int previousId, nextId, insertId, appendId, deleteId, saveId, closeId, reloadId;
    int countId, indexId;
    // Radio buttons radioFirst .. radioFirst + radioCount - 1 set the int at radioOffset; its
    // number is shown in radioShowId (0 none). A second group likewise (radioCount2 0 for none).
    int radioFirst, radioCount;
    size_t radioOffset;
    int radioShowId;
    int radioFirst2, radioCount2;
    size_t radioOffset2;
    int radioShowId2;
    // The icon number at iconOffset, shown in iconId and changed by iconPreviousId/iconNextId;
    // iconId 0 when the dialog has no icon number.
    int iconId, iconPreviousId, iconNextId;
    size_t iconOffset;
    IconSheet* icons;
    // Why the table cannot be written now, told after a refused save; null when nothing beyond
    // the writer's own checks applies.
    std::string (*refusal)();
};

// One open table dialog.
struct TableDialogState {
    HWND window = nullptr;
    HINSTANCE instance = nullptr;  // the templates' module
    int current = 0;
    bool filling = false;
};

// Destroys an open one, loads the icon sheet, creates the dialog from its template owned by owner,
// current record 0, fills it and shows it without activating it.
void OpenTableDialog(const TableDialogSpec& spec, TableDialogState& state, HINSTANCE instance, HWND owner,
                     DLGPROC procedure);
// The current record, or null for an empty table.
void* CurrentRecord(const TableDialogSpec& spec, const TableDialogState& state);
// Shows the count, the index, every field and the radio buttons of the current record.
void FillTableDialog(HWND dialog, const TableDialogSpec& spec, TableDialogState& state);
// The shared handling of a message: true when it was handled (refilled and repainted as needed).
bool HandleTableDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, const TableDialogSpec& spec,
                       TableDialogState& state);
// Reports a refused edit with the dialog's message (full) or "己無資料可刪除" (empty).
void ReportRowEdit(HWND dialog, RowEdit result, const char* fullMessage);
// Asks with the table's path and writes it on Yes; a refused write is reported with the path,
// and with what refusal (when given) says.
void SaveTableFile(HWND dialog, const char* path, bool (*write)(const char*), std::string (*refusal)() = nullptr);
