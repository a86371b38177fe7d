/* Win32-style header mixing declarations, name macros, typedefs, namespaces and extern blocks. */
WINUSERAPI int WINAPI MessageBoxA(HWND h,LPCSTR t);
#define MessageBox __MINGW_NAME_AW(MessageBox)
typedef struct tagR { LONG l; } R, *LPR;
__MINGW_TYPEDEF_AW(WNDCLASSEX)
namespace q { inline int F(int x) { return x; } }
extern "C" { STDAPI G(void); }
