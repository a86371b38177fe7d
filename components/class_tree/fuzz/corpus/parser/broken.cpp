#if 0
class Old {
#else
class New {
#endif
    void f(int a;
    int x
    DECLARE_MESSAGE_MAP()
class Next { void (*cb)(int); int (&r)[4]; };
void First() {
    if (x) {
}
const char* s = R"x(})x";
MIDL_INTERFACE("0") IA : public IUnknown { STDMETHOD_(ULONG, AddRef)(THIS) PURE; };
