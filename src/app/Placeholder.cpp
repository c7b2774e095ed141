// Keeps the app library non-empty until the shared app code lands.
namespace hotel::app {
int PlaceholderAnchor() { return 0; }
}  // namespace hotel::app
