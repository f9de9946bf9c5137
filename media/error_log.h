// "error.log", the game's report of failures that do not stop it, and small file utilities.
#pragma once
#include <cstdint>
#include <cstdio>

// The open stream of "error.log", or null when it is not open.
extern FILE* g_errorLog;

// Creates or truncates "error.log" in the working folder and writes "Log error start" (no line
// break); a log already open is closed first. When the file cannot be created the log stays off
// and every report is dropped.
void OpenErrorLog();

// Sends every report to stream instead (the command-line tools give stderr), each line ending in
// LF; CloseErrorLog then only stops the reports. A log already open is closed first.
void LogErrorsTo(FILE* stream);

// Appends message and CR LF (LF on a stream of LogErrorsTo) when the log is open; otherwise does
// nothing.
void LogError(const char* message);

// printf-style convenience over LogError (the text is cut at 1023 bytes).
void LogErrorf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Writes "Log error End" and closes the log when it is open.
void CloseErrorLog();

// Writes file first and then file second into a new file target. Each open failure prints its
// message to the standard output and ends the operation; a failure never touches an existing
// target, which is replaced only once both sources were copied.
void JoinFiles(const char* first, const char* second, const char* target);

// Writes a width x height block of 16-bit words to the log as hexadecimal text.
void DumpWordsToLog(int width, int height, const uint16_t* words);

// Writes the rectangle [left, right) x [top, bottom) of a 16-bit buffer with a row stride in
// words to a new text file as hexadecimal.
void DumpWordsToFile(const char* path, const uint16_t* words, int stride, int left, int top, int right, int bottom);
