/*** A COM header written the way the Windows SDK headers are (widl output and older
 *** hand-written DirectX style), for the class-tree parser's tests. ***/
#ifndef __comstyle_h__
#define __comstyle_h__

/* Forward declarations */

#ifndef __IGreeter_FWD_DEFINED__
#define __IGreeter_FWD_DEFINED__
/* Forward declarations in both C and C++ spelling; ComHeaderTest expects the IGreeter entry to
   come from the full definition further down. */
typedef interface IGreeter IGreeter;
#ifdef __cplusplus
interface IGreeter;
#endif /* __cplusplus */
#endif

#include <unknwn.h>

#ifdef __cplusplus
extern "C" {
#endif

/*****************************************************************************
 * IGreeter interface
 */
#ifndef __IGreeter_INTERFACE_DEFINED__
#define __IGreeter_INTERFACE_DEFINED__

/* A GUID macro call at file scope, outside any class body. */
DEFINE_GUID(IID_IGreeter, 0x12345678, 0x1234, 0x1234, 0x12,0x34, 0x12,0x34,0x56,0x78,0x9a,0xbc);
#if defined(__cplusplus) && !defined(CINTERFACE)
/* MIDL_INTERFACE carries the uuid, and the bare interface name follows on the next line with no
   struct or class keyword. */
MIDL_INTERFACE("12345678-1234-1234-1234-123456789abc")
IGreeter : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Greet(
        LPCWSTR name,
        BSTR *greeting) = 0;

    virtual HRESULT STDMETHODCALLTYPE get_Count(
        LONG *count) = 0;

};
#ifdef __CRT_UUID_DECL
__CRT_UUID_DECL(IGreeter, 0x12345678, 0x1234, 0x1234, 0x12,0x34, 0x12,0x34,0x56,0x78,0x9a,0xbc)
#endif
#else
typedef struct IGreeterVtbl {
    /* BEGIN_INTERFACE and END_INTERFACE appear as bare words among the members. */
    BEGIN_INTERFACE

    /*** IUnknown methods ***/
    HRESULT (STDMETHODCALLTYPE *QueryInterface)(
        IGreeter *This,
        REFIID riid,
        void **ppvObject);

    /* Function-pointer fields with the calling convention inside the parentheses, which is how the
       C form spells methods. */
    ULONG (STDMETHODCALLTYPE *AddRef)(
        IGreeter *This);

    /*** IGreeter methods ***/
    HRESULT (STDMETHODCALLTYPE *Greet)(
        IGreeter *This,
        LPCWSTR name,
        BSTR *greeting);

    END_INTERFACE
} IGreeterVtbl;

/* `interface` is used as the struct keyword, and the C form holds only the vtable pointer. */
interface IGreeter {
    CONST_VTBL IGreeterVtbl* lpVtbl;
};

#ifdef COBJMACROS
#ifndef WIDL_C_INLINE_WRAPPERS
#define IGreeter_Greet(This,name,greeting) (This)->lpVtbl->Greet(This,name,greeting)
#else
/* With WIDL_C_INLINE_WRAPPERS, the same wrapper is an inline function instead of a macro. */
static FORCEINLINE HRESULT IGreeter_Greet(IGreeter* This,LPCWSTR name,BSTR *greeting) {
    return This->lpVtbl->Greet(This,name,greeting);
}
#endif
#endif

#endif

#endif  /* __IGreeter_INTERFACE_DEFINED__ */

/* Older hand-written style */
#undef INTERFACE
#define INTERFACE IPainter
/* DECLARE_INTERFACE_ passes the name and the base as macro arguments; the test expects a public
   IUnknown base and five pure virtual methods. */
DECLARE_INTERFACE_(IPainter, IUnknown)
{
    /*** IUnknown methods ***/
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, void** ppvObj) PURE;
    STDMETHOD_(ULONG,AddRef)(THIS) PURE;
    STDMETHOD_(ULONG,Release)(THIS) PURE;
    /*** IPainter methods ***/
    STDMETHOD(Paint)(THIS_ HDC hdc, const RECT *area) PURE;
    STDMETHOD_(const char *, Name)(THIS) PURE;
};

#undef INTERFACE
#define INTERFACE ISimple
/* The same form without a base. */
DECLARE_INTERFACE(ISimple)
{
    BEGIN_INTERFACE
    STDMETHOD(Ping)(THIS) PURE;
    END_INTERFACE
};

/* A forward declaration with attribute macros between the class keyword and the name. */
class DECLSPEC_UUID("87654321-4321-4321-4321-cba987654321") DECLSPEC_NOVTABLE Greeter;

/* __declspec attributes sit between struct and the name of a real definition. */
struct __declspec(uuid("11111111-2222-3333-4444-555555555555")) __declspec(novtable)
IAttributed : public IUnknown
{
    STDMETHOD(Run)(THIS_ int times) PURE;
};

/* File-scope declarations using EXTERN_C and a calling convention. */
EXTERN_C const IID IID_IPainter;
HRESULT WINAPI CreateGreeter(IGreeter **out);

#ifdef __cplusplus
}
#endif

#endif /* __comstyle_h__ */
