// Keeps the test support library non-empty before any helper lands.
namespace ondrix_test_support {
int anchor() { return 0; }
}
