#pragma once

// Dear ImGui's platform and renderer back end on the engine: the engine's keys, mouse, text,
// clipboard, display size, frame time and DPI go in every frame, and the finished draw lists
// are drawn over the scene in the engine's end-of-screen event. Main thread only; one GUI
// context for the process.

// Creates the GUI context, connects the engine events, bakes the fonts and makes the mesh and
// material. Returns false, and asks the engine to quit, when the GUI library's build does not
// match its headers; every other function then does nothing.
bool ImGui_ImplUnigine_Init();
// Feeds this frame's input and display into the GUI and begins its frame.
void ImGui_ImplUnigine_NewFrame();
// Ends the GUI frame; its draw data is drawn at the end of the screen.
void ImGui_ImplUnigine_Render();
// Releases the engine objects and event connections and destroys the GUI context.
void ImGui_ImplUnigine_Shutdown();

// Engine event handlers, connected by ImGui_ImplUnigine_Init.
void ImGui_ImplUnigine_OnKeyDown(int engineKey);
void ImGui_ImplUnigine_OnKeyUp(int engineKey);
void ImGui_ImplUnigine_OnMouseDown(int engineButton);
void ImGui_ImplUnigine_OnMouseUp(int engineButton);
void ImGui_ImplUnigine_OnTextPress(unsigned int codePoint);
void ImGui_ImplUnigine_OnWindowUpdate();
void ImGui_ImplUnigine_RenderDrawData();

// The GUI library's clipboard hooks, on the engine's clipboard.
void ImGui_ImplUnigine_SetClipboardText(void* userData, const char* text);
const char* ImGui_ImplUnigine_GetClipboardText(void* userData);
