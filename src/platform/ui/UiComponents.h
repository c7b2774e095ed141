#pragma once

namespace hotel {

class ComponentRegistry;

// The UI types scene files may name: "Canvas", "RectTransform", "Image", "Text",
// "Button", "Toggle", "InputField", "ScrollView", "CanvasGroup", "RectMask",
// "EventTrigger", "ScreenStateMachine", "ScreenState".
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace hotel
