<?xml version="1.0"?>
<!--
  Typeforge template: C++ wrappers for a type library, one header for the whole library.

  - every enumeration becomes a C++ enumeration;
  - every dispatch interface becomes a class over the runtime's dispatch driver, with typed
    methods and Get/Set pairs for its properties (members whose types the driver cannot pass
    are listed in a comment instead);
  - a creatable class gets a class that creates its object;
  - every dispatch interface that a class raises events through gets a sink class with one
    virtual handler per event;
  - a class marked as a control gets the form-control class a form declares for it.

  Run it through Typeforge with a class prefix (the environment passes "C"): the prefix
  names the interface classes and keeps them apart from the interfaces themselves.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text" encoding="UTF-8"/>

<xsl:key name="alias" match="TYPEINFO[TYPE='ALIAS']" use="NAME"/>
<xsl:key name="dispinterface" match="TYPEINFO[TYPE='DISPINTERFACE']" use="NAME"/>
<xsl:key name="event-source" match="TYPEINFO[TYPE='COCLASS']/DISPINTERFACE[floor(IMPLFLAGS div 2) mod 2 = 1]" use="NAME"/>

<xsl:variable name="nl" select="'&#10;'"/>
<xsl:variable name="keywords" select="' alignas alignof and asm auto bitand bitor bool break case catch char class compl const constexpr const_cast continue decltype default delete do double dynamic_cast else enum explicit export extern false float for friend goto if inline int long mutable namespace new noexcept not nullptr operator or private protected public register reinterpret_cast return short signed sizeof static static_assert static_cast struct switch template this throw true try typedef typeid typename union unsigned using virtual void volatile while xor '"/>

<xsl:template match="/TYPELIB">
<xsl:text>// </xsl:text><xsl:value-of select="NAME"/><xsl:text>: C++ wrappers of the type library</xsl:text>
<xsl:if test="DESCRIPTION != ''"><xsl:text> "</xsl:text><xsl:value-of select="DESCRIPTION"/><xsl:text>"</xsl:text></xsl:if>
<xsl:text>, written by Typeforge.
// Regenerate it rather than editing it: the library is what it describes.
#pragma once

#include "quil/QuilActiveXHost.h"
#include "quil/QuilApp.h"
#include "quil/QuilDispatchDriver.h"
#include "quil/QuilEventSink.h"

namespace </xsl:text><xsl:value-of select="NAME"/><xsl:text> {
</xsl:text>
<xsl:apply-templates select="TYPEINFO[TYPE='ENUM']" mode="enum"/>
<xsl:apply-templates select="TYPEINFO[TYPE='ALIAS']" mode="alias"/>
<xsl:apply-templates select="TYPEINFO[TYPE='DISPINTERFACE']" mode="class"/>
<xsl:apply-templates select="TYPEINFO[TYPE='DISPINTERFACE']" mode="sink"/>
<xsl:apply-templates select="TYPEINFO[TYPE='COCLASS']" mode="coclass"/>
<xsl:text>
}  // namespace </xsl:text><xsl:value-of select="NAME"/><xsl:value-of select="$nl"/>
</xsl:template>

<!-- ===== enumerations and aliases ===== -->

<xsl:template match="TYPEINFO" mode="enum">
<xsl:value-of select="$nl"/>
<xsl:call-template name="comment"><xsl:with-param name="text" select="DESCRIPTION"/><xsl:with-param name="indent" select="''"/></xsl:call-template>
<xsl:text>enum </xsl:text><xsl:value-of select="NAME"/><xsl:text> {
</xsl:text>
<xsl:for-each select="VARIABLE[CONST]">
<xsl:text>    </xsl:text><xsl:value-of select="NAME"/><xsl:text> = </xsl:text><xsl:value-of select="CONST/VALUE"/><xsl:text>,
</xsl:text>
</xsl:for-each>
<xsl:text>};
</xsl:text>
</xsl:template>

<xsl:template match="TYPEINFO" mode="alias">
<xsl:variable name="type"><xsl:call-template name="value-type"><xsl:with-param name="t" select="ALIAS_TYPE"/></xsl:call-template></xsl:variable>
<xsl:if test="$type != ''">
<xsl:text>using </xsl:text><xsl:value-of select="NAME"/><xsl:text> = </xsl:text><xsl:value-of select="$type"/><xsl:text>;
</xsl:text>
</xsl:if>
</xsl:template>

<!-- ===== a dispatch interface as a class ===== -->

<xsl:template match="TYPEINFO" mode="class">
<xsl:variable name="name" select="NAME"/>
<xsl:value-of select="$nl"/>
<xsl:call-template name="comment"><xsl:with-param name="text" select="DESCRIPTION"/><xsl:with-param name="indent" select="''"/></xsl:call-template>
<xsl:text>class </xsl:text><xsl:value-of select="$name"/><xsl:text> : public QuilDispatchDriver {
public:
    </xsl:text><xsl:value-of select="$name"/><xsl:text>() = default;
    // Holds a reference of its own to the object, asked for its dispatch interface.
    explicit </xsl:text><xsl:value-of select="$name"/><xsl:text>(IUnknown* object) { Attach(object); }
</xsl:text>
<xsl:for-each select="FUNCTION[not(floor(FUNCFLAGS) mod 2 = 1)]">
<xsl:call-template name="member"/>
</xsl:for-each>
<xsl:for-each select="VARIABLE[VARKIND='DISPATCH_PROPERTY']">
<xsl:call-template name="dispatch-property"/>
</xsl:for-each>
<xsl:text>};
</xsl:text>
</xsl:template>

<!-- One member. Every type is worked out once: an argument the driver cannot pass leaves
     the mark "@@" in the parameter list, and the member is listed as not wrapped. -->
<xsl:template name="member">
<xsl:variable name="kind" select="INVOKE"/>
<xsl:variable name="put" select="$kind = 'INVOKE_PROPERTYPUT' or $kind = 'INVOKE_PROPERTYPUTREF'"/>
<xsl:variable name="r"><xsl:if test="not($put)"><xsl:call-template name="result-type"><xsl:with-param name="p" select="RET_TYPE/PARAM"/></xsl:call-template></xsl:if></xsl:variable>
<xsl:variable name="parameters">
  <xsl:for-each select="PARAM">
    <xsl:if test="position() > 1"><xsl:text>, </xsl:text></xsl:if>
    <xsl:variable name="t"><xsl:call-template name="arg-type"/></xsl:variable>
    <xsl:choose>
      <xsl:when test="$t = ''">@@</xsl:when>
      <xsl:otherwise><xsl:value-of select="$t"/></xsl:otherwise>
    </xsl:choose>
    <xsl:text> </xsl:text><xsl:call-template name="param-name"/>
    <xsl:call-template name="default-clause"/>
  </xsl:for-each>
</xsl:variable>
<xsl:choose>
  <xsl:when test="contains($parameters, '@@') or (not($put) and $r = '')">
    <xsl:text>    // </xsl:text><xsl:value-of select="NAME"/><xsl:text>: not wrapped, a type the dispatch driver cannot pass.
</xsl:text>
  </xsl:when>
  <xsl:when test="$kind = 'INVOKE_PROPERTYGET' and not(PARAM)">
    <xsl:call-template name="comment"><xsl:with-param name="text" select="DESCRIPTION"/></xsl:call-template>
    <xsl:variable name="d"><xsl:call-template name="driver-result"><xsl:with-param name="p" select="RET_TYPE/PARAM"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:variable>
    <xsl:text>    </xsl:text><xsl:value-of select="$r"/><xsl:text> Get</xsl:text><xsl:value-of select="NAME"/><xsl:text>() { return </xsl:text>
    <xsl:call-template name="cast-result"><xsl:with-param name="r" select="$r"/><xsl:with-param name="d" select="$d"/>
      <xsl:with-param name="call" select="concat('QuilDispatchDriver::Get&lt;', $d, '&gt;(', MEMBER_ID, ')')"/></xsl:call-template>
    <xsl:text>; }
</xsl:text>
  </xsl:when>
  <xsl:when test="count(PARAM) = 1 and ($kind = 'INVOKE_PROPERTYPUT' or ($kind = 'INVOKE_PROPERTYPUTREF' and not(../FUNCTION[INVOKE='INVOKE_PROPERTYPUT'][MEMBER_ID = current()/MEMBER_ID])))">
    <xsl:call-template name="comment"><xsl:with-param name="text" select="DESCRIPTION"/></xsl:call-template>
    <xsl:text>    void Set</xsl:text><xsl:value-of select="NAME"/><xsl:text>(</xsl:text><xsl:call-template name="arg-type"><xsl:with-param name="p" select="PARAM"/></xsl:call-template><xsl:text> value) { QuilDispatchDriver::Put(</xsl:text>
    <xsl:value-of select="MEMBER_ID"/><xsl:text>, value); }
</xsl:text>
  </xsl:when>
  <xsl:when test="$kind = 'INVOKE_FUNC'">
    <xsl:call-template name="comment"><xsl:with-param name="text" select="DESCRIPTION"/></xsl:call-template>
    <xsl:variable name="d"><xsl:call-template name="driver-result"><xsl:with-param name="p" select="RET_TYPE/PARAM"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:variable>
    <xsl:text>    </xsl:text><xsl:value-of select="$r"/><xsl:text> </xsl:text><xsl:value-of select="NAME"/><xsl:text>(</xsl:text>
    <xsl:value-of select="$parameters"/>
    <xsl:text>) { </xsl:text>
    <xsl:if test="$r != 'void'"><xsl:text>return </xsl:text></xsl:if>
    <xsl:variable name="args"><xsl:for-each select="PARAM"><xsl:text>, </xsl:text><xsl:call-template name="param-name"/></xsl:for-each></xsl:variable>
    <xsl:variable name="call">
      <xsl:text>QuilDispatchDriver::Call</xsl:text>
      <xsl:if test="$d != 'void'"><xsl:text>&lt;</xsl:text><xsl:value-of select="$d"/><xsl:text>&gt;</xsl:text></xsl:if>
      <xsl:text>(</xsl:text><xsl:value-of select="MEMBER_ID"/><xsl:value-of select="$args"/><xsl:text>)</xsl:text>
    </xsl:variable>
    <xsl:call-template name="cast-result"><xsl:with-param name="r" select="$r"/><xsl:with-param name="d" select="$d"/><xsl:with-param name="call" select="$call"/></xsl:call-template>
    <xsl:text>; }
</xsl:text>
  </xsl:when>
  <xsl:when test="$kind = 'INVOKE_PROPERTYPUTREF'"/>
  <xsl:otherwise>
    <xsl:text>    // </xsl:text><xsl:value-of select="NAME"/><xsl:text>: not wrapped, a property with arguments.
</xsl:text>
  </xsl:otherwise>
</xsl:choose>
</xsl:template>

<xsl:template name="dispatch-property">
<xsl:variable name="p" select="VAR_TYPE/PARAM"/>
<xsl:variable name="r"><xsl:call-template name="result-type"><xsl:with-param name="p" select="$p"/></xsl:call-template></xsl:variable>
<xsl:variable name="t"><xsl:call-template name="arg-type"><xsl:with-param name="p" select="$p"/></xsl:call-template></xsl:variable>
<xsl:variable name="d"><xsl:call-template name="driver-result"><xsl:with-param name="p" select="$p"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:variable>
<xsl:choose>
  <xsl:when test="$r = '' or $t = ''">
    <xsl:text>    // </xsl:text><xsl:value-of select="NAME"/><xsl:text>: not wrapped, a type the dispatch driver cannot pass.
</xsl:text>
  </xsl:when>
  <xsl:otherwise>
    <xsl:call-template name="comment"><xsl:with-param name="text" select="DESCRIPTION"/></xsl:call-template>
    <xsl:text>    </xsl:text><xsl:value-of select="$r"/><xsl:text> Get</xsl:text><xsl:value-of select="NAME"/><xsl:text>() { return </xsl:text>
    <xsl:call-template name="cast-result"><xsl:with-param name="r" select="$r"/><xsl:with-param name="d" select="$d"/>
      <xsl:with-param name="call" select="concat('QuilDispatchDriver::Get&lt;', $d, '&gt;(', MEMBER_ID, ')')"/></xsl:call-template>
    <xsl:text>; }
</xsl:text>
    <xsl:if test="not(floor(VARFLAGS) mod 2 = 1)">
      <xsl:text>    void Set</xsl:text><xsl:value-of select="NAME"/><xsl:text>(</xsl:text><xsl:value-of select="$t"/><xsl:text> value) { QuilDispatchDriver::Put(</xsl:text>
      <xsl:value-of select="MEMBER_ID"/><xsl:text>, value); }
</xsl:text>
    </xsl:if>
  </xsl:otherwise>
</xsl:choose>
</xsl:template>

<!-- ===== the events of a class ===== -->

<xsl:template match="TYPEINFO" mode="sink">
<xsl:variable name="name" select="NAME"/>
<xsl:if test="key('event-source', $name)">
<xsl:value-of select="$nl"/>
<xsl:text>// The events of </xsl:text><xsl:value-of select="$name"/>
<xsl:if test="DESCRIPTION != ''"><xsl:text> (</xsl:text><xsl:value-of select="DESCRIPTION"/><xsl:text>)</xsl:text></xsl:if>
<xsl:text>: derive, override the handlers
// wanted, and Connect the sink to the object.
class </xsl:text><xsl:value-of select="$name"/><xsl:text>Sink : public QuilEventSink {
public:
    </xsl:text><xsl:value-of select="$name"/><xsl:text>Sink() : QuilEventSink(kInterfaceId) {}
    static constexpr GUID kInterfaceId = </xsl:text><xsl:call-template name="guid"><xsl:with-param name="text" select="GUID"/></xsl:call-template><xsl:text>;
</xsl:text>
<xsl:for-each select="FUNCTION[INVOKE='INVOKE_FUNC']">
  <xsl:call-template name="comment"><xsl:with-param name="text" select="DESCRIPTION"/></xsl:call-template>
  <xsl:text>    virtual void </xsl:text><xsl:value-of select="NAME"/><xsl:text>(</xsl:text>
  <xsl:for-each select="PARAM">
    <xsl:if test="position() > 1"><xsl:text>, </xsl:text></xsl:if>
    <xsl:call-template name="event-type"/><xsl:text> /*</xsl:text><xsl:call-template name="param-name"/><xsl:text>*/</xsl:text>
  </xsl:for-each>
  <xsl:text>) {}
</xsl:text>
</xsl:for-each>
<xsl:text>
protected:
    HRESULT OnEvent(DISPID id, DISPPARAMS* params) override {
        (void)params;
        switch (id) {
</xsl:text>
<xsl:for-each select="FUNCTION[INVOKE='INVOKE_FUNC']">
  <xsl:text>        case </xsl:text><xsl:value-of select="MEMBER_ID"/><xsl:text>:
            </xsl:text><xsl:value-of select="NAME"/><xsl:text>(</xsl:text>
  <xsl:for-each select="PARAM">
    <xsl:if test="position() > 1"><xsl:text>, </xsl:text></xsl:if>
    <xsl:variable name="e"><xsl:call-template name="event-type"/></xsl:variable>
    <xsl:choose>
      <xsl:when test="$e = 'VARIANT*'"><xsl:text>ArgRef(params, </xsl:text></xsl:when>
      <xsl:when test="$e = 'const VARIANT&amp;'"><xsl:text>ArgVariant(params, </xsl:text></xsl:when>
      <xsl:otherwise><xsl:text>Arg&lt;</xsl:text><xsl:value-of select="$e"/><xsl:text>&gt;(params, </xsl:text></xsl:otherwise>
    </xsl:choose>
    <xsl:value-of select="position() - 1"/><xsl:text>)</xsl:text>
  </xsl:for-each>
  <xsl:text>);
            return S_OK;
</xsl:text>
</xsl:for-each>
<xsl:text>        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }
};
</xsl:text>
</xsl:if>
</xsl:template>

<!-- ===== classes: creatable objects and form controls ===== -->

<xsl:template match="TYPEINFO" mode="coclass">
<xsl:variable name="default" select="DISPINTERFACE[not(floor(IMPLFLAGS div 2) mod 2 = 1)][1]/NAME"/>
<xsl:variable name="classId"><xsl:call-template name="guid"><xsl:with-param name="text" select="GUID"/></xsl:call-template></xsl:variable>
<xsl:if test="$default and key('dispinterface', $default)">
  <xsl:if test="floor(TYPEFLAGS div 2) mod 2 = 1">
    <xsl:value-of select="$nl"/>
    <xsl:call-template name="comment"><xsl:with-param name="text" select="DESCRIPTION"/><xsl:with-param name="indent" select="''"/></xsl:call-template>
    <xsl:text>class </xsl:text><xsl:value-of select="NAME"/><xsl:text> : public </xsl:text><xsl:value-of select="$default"/><xsl:text> {
public:
    static constexpr const char* kClassId = "</xsl:text><xsl:value-of select="GUID"/><xsl:text>";
    // Creates the object (in its own server or in this process); false when it cannot.
    bool Create() { return CreateObject(kClassId); }
};
</xsl:text>
  </xsl:if>
  <xsl:if test="floor(TYPEFLAGS div 32) mod 2 = 1">
    <xsl:value-of select="$nl"/>
    <xsl:text>// The control </xsl:text><xsl:value-of select="NAME"/><xsl:text> on a form: the form hosts it, and its members are typed.
class </xsl:text><xsl:value-of select="NAME"/><xsl:text>Control : public QuilActiveXHost, public </xsl:text><xsl:value-of select="$default"/><xsl:text> {
public:
    BOOL Load(const char* kind, int index, const RECT&amp; rect, QuilFormReader* reader) override {
        if (!QuilActiveXHost::Load(kind, index, rect, reader)) return FALSE;
        </xsl:text><xsl:value-of select="$default"/><xsl:text>::Attach(GetControlUnknown());
        return TRUE;
    }
    void DestroyControl() override {
        </xsl:text><xsl:value-of select="$default"/><xsl:text>::Release();
        QuilActiveXHost::DestroyControl();
    }
};
</xsl:text>
  </xsl:if>
</xsl:if>
</xsl:template>

<!-- ===== types =====
  A parameter's type description is one of: TYPE n; TYPE 29 with NAME and TYPENAME
  (SUBTYPE 9 or 13 for interfaces); PTR around one of these. -->

<!-- The C++ type of a value of the description t (no pointer), or empty. -->
<xsl:template name="value-type">
<xsl:param name="t"/>
<xsl:variable name="n" select="$t/TYPE"/>
<xsl:choose>
  <xsl:when test="$n = 2 or $n = 16">short</xsl:when>
  <xsl:when test="$n = 3 or $n = 18 or $n = 19 or $n = 22 or $n = 23">long</xsl:when>
  <xsl:when test="$n = 4">float</xsl:when>
  <xsl:when test="$n = 5 or $n = 7">double</xsl:when>
  <xsl:when test="$n = 11">bool</xsl:when>
  <xsl:when test="$n = 17">unsigned char</xsl:when>
  <xsl:when test="$n = 29 and $t/TYPENAME = 'ENUM'"><xsl:value-of select="$t/NAME"/></xsl:when>
  <xsl:when test="$n = 29 and $t/TYPENAME = 'ALIAS'">
    <xsl:variable name="alias" select="key('alias', $t/NAME)"/>
    <xsl:choose>
      <xsl:when test="$alias">
        <xsl:variable name="inner"><xsl:call-template name="value-type"><xsl:with-param name="t" select="$alias/ALIAS_TYPE"/></xsl:call-template></xsl:variable>
        <xsl:if test="$inner != ''"><xsl:value-of select="$t/NAME"/></xsl:if>
      </xsl:when>
      <!-- The standard library's aliases: colours, positions, handles. -->
      <xsl:when test="starts-with($t/NAME, 'OLE_')">long</xsl:when>
      <xsl:when test="$t/NAME = 'VARIANT_BOOL'">bool</xsl:when>
    </xsl:choose>
  </xsl:when>
</xsl:choose>
</xsl:template>

<!-- The type of an argument: what the dispatch driver can pass, or empty. -->
<xsl:template name="arg-type">
<xsl:param name="p" select="."/>
<xsl:variable name="n" select="$p/TYPE"/>
<xsl:variable name="value"><xsl:call-template name="value-type"><xsl:with-param name="t" select="$p"/></xsl:call-template></xsl:variable>
<xsl:choose>
  <xsl:when test="$value != ''"><xsl:value-of select="$value"/></xsl:when>
  <xsl:when test="$n = 8">const char*</xsl:when>
  <xsl:when test="$n = 9">IDispatch*</xsl:when>
  <xsl:when test="$n = 12">const VARIANT&amp;</xsl:when>
  <xsl:when test="$n = 13">IUnknown*</xsl:when>
  <xsl:when test="$n = 27">SAFEARRAY*</xsl:when>
  <xsl:when test="$p/PTR/TYPE = 29 and $p/PTR/SUBTYPE = 9">IDispatch*</xsl:when>
  <xsl:when test="$p/PTR/TYPE = 29 and $p/PTR/SUBTYPE = 13">IUnknown*</xsl:when>
  <xsl:when test="$p/PTR/TYPE = 2">short*</xsl:when>
  <xsl:when test="$p/PTR/TYPE = 3">long*</xsl:when>
  <xsl:when test="$p/PTR/TYPE = 5">double*</xsl:when>
  <xsl:when test="$p/PTR/TYPE = 8">BSTR*</xsl:when>
  <xsl:when test="$p/PTR/TYPE = 12">VARIANT*</xsl:when>
</xsl:choose>
</xsl:template>

<!-- The type a wrapper returns: void, a value, text, an object the caller releases. -->
<xsl:template name="result-type">
<xsl:param name="p"/>
<xsl:variable name="n" select="$p/TYPE"/>
<xsl:variable name="value"><xsl:call-template name="value-type"><xsl:with-param name="t" select="$p"/></xsl:call-template></xsl:variable>
<xsl:choose>
  <xsl:when test="$n = 24 or $n = 25">void</xsl:when>
  <xsl:when test="$value != ''"><xsl:value-of select="$value"/></xsl:when>
  <xsl:when test="$n = 8">QuilString</xsl:when>
  <xsl:when test="$n = 9">IDispatch*</xsl:when>
  <xsl:when test="$n = 12">VARIANT</xsl:when>
  <xsl:when test="$n = 13">IUnknown*</xsl:when>
  <xsl:when test="$p/PTR/TYPE = 29 and $p/PTR/SUBTYPE = 9">IDispatch*</xsl:when>
  <xsl:when test="$p/PTR/TYPE = 29 and $p/PTR/SUBTYPE = 13">IUnknown*</xsl:when>
</xsl:choose>
</xsl:template>

<!-- The type the driver is asked for, given the declared one r: enumerations and aliases
     travel as their numbers. -->
<xsl:template name="driver-result">
<xsl:param name="p"/>
<xsl:param name="r"/>
<xsl:choose>
  <xsl:when test="$p/TYPE = 29 and $p/TYPENAME = 'ENUM'">long</xsl:when>
  <xsl:when test="$p/TYPE = 29 and $p/TYPENAME = 'ALIAS'">
    <xsl:variable name="alias" select="key('alias', $p/NAME)/ALIAS_TYPE"/>
    <xsl:choose>
      <xsl:when test="$alias">
        <xsl:variable name="inner"><xsl:call-template name="result-type"><xsl:with-param name="p" select="$alias"/></xsl:call-template></xsl:variable>
        <xsl:call-template name="driver-result"><xsl:with-param name="p" select="$alias"/><xsl:with-param name="r" select="$inner"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$p/NAME = 'VARIANT_BOOL'">bool</xsl:when>
      <xsl:otherwise>long</xsl:otherwise>
    </xsl:choose>
  </xsl:when>
  <xsl:otherwise><xsl:value-of select="$r"/></xsl:otherwise>
</xsl:choose>
</xsl:template>

<xsl:template name="cast-result">
<xsl:param name="r"/>
<xsl:param name="d"/>
<xsl:param name="call"/>
<xsl:choose>
  <xsl:when test="$r != $d"><xsl:text>static_cast&lt;</xsl:text><xsl:value-of select="$r"/><xsl:text>&gt;(</xsl:text><xsl:value-of select="$call"/><xsl:text>)</xsl:text></xsl:when>
  <xsl:otherwise><xsl:value-of select="$call"/></xsl:otherwise>
</xsl:choose>
</xsl:template>

<!-- An event handler's parameter: values as values, anything by reference as its variant. -->
<xsl:template name="event-type">
<xsl:variable name="n" select="TYPE"/>
<xsl:variable name="value"><xsl:call-template name="value-type"><xsl:with-param name="t" select="."/></xsl:call-template></xsl:variable>
<xsl:choose>
  <xsl:when test="PTR and not(PTR/TYPE = 29 and (PTR/SUBTYPE = 9 or PTR/SUBTYPE = 13))">VARIANT*</xsl:when>
  <xsl:when test="$value != ''"><xsl:value-of select="$value"/></xsl:when>
  <xsl:when test="$n = 8">BSTR</xsl:when>
  <xsl:when test="$n = 9 or PTR/SUBTYPE = 9">IDispatch*</xsl:when>
  <xsl:when test="$n = 13 or PTR/SUBTYPE = 13">IUnknown*</xsl:when>
  <xsl:otherwise>const VARIANT&amp;</xsl:otherwise>
</xsl:choose>
</xsl:template>

<!-- ===== names, defaults, comments, identifiers ===== -->

<xsl:template name="param-name">
<xsl:value-of select="@NAME"/>
<xsl:if test="contains($keywords, concat(' ', @NAME, ' '))">_</xsl:if>
</xsl:template>

<!-- "= value" when this optional parameter and all after it have a default C++ can write. -->
<xsl:template name="default-clause">
<xsl:if test="DEFAULT and not(following-sibling::PARAM[not(DEFAULT)])">
<xsl:variable name="missing">
  <xsl:for-each select=". | following-sibling::PARAM">
    <xsl:variable name="d"><xsl:call-template name="default-value"/></xsl:variable>
    <xsl:if test="$d = ''">x</xsl:if>
  </xsl:for-each>
</xsl:variable>
<xsl:if test="$missing = ''">
  <xsl:text> = </xsl:text><xsl:call-template name="default-value"/>
</xsl:if>
</xsl:if>
</xsl:template>

<xsl:template name="default-value">
<xsl:variable name="t"><xsl:call-template name="arg-type"/></xsl:variable>
<xsl:variable name="d" select="DEFAULT"/>
<xsl:if test="DEFAULT">
  <xsl:choose>
    <xsl:when test="$t = 'const VARIANT&amp;' and $d = 'vtMissing'">QuilApp::MissingArgument()</xsl:when>
    <xsl:when test="$t = 'const char*' and $d = '&quot;&quot;'">""</xsl:when>
    <xsl:when test="$t = 'bool' and ($d = 'True' or $d = '-1')">true</xsl:when>
    <xsl:when test="$t = 'bool' and ($d = 'False' or $d = '0')">false</xsl:when>
    <xsl:when test="($t = 'short' or $t = 'long' or $t = 'float' or $t = 'double' or $t = 'unsigned char') and string(number($d)) != 'NaN'"><xsl:value-of select="$d"/></xsl:when>
    <xsl:when test="contains($t, '*') and $d = '0'">nullptr</xsl:when>
  </xsl:choose>
</xsl:if>
</xsl:template>

<!-- One comment line per line of the text, nothing for no text. -->
<xsl:template name="comment">
<xsl:param name="text"/>
<xsl:param name="indent" select="'    '"/>
<xsl:if test="normalize-space($text) != ''">
  <xsl:value-of select="$indent"/><xsl:text>// </xsl:text><xsl:value-of select="normalize-space($text)"/><xsl:value-of select="$nl"/>
</xsl:if>
</xsl:template>

<!-- "{7C1D2E30-5A61-4B7E-9C11-0A2B3C4D5E08}" as a GUID initialiser. -->
<xsl:template name="guid">
<xsl:param name="text"/>
<xsl:text>{0x</xsl:text><xsl:value-of select="substring($text, 2, 8)"/>
<xsl:text>, 0x</xsl:text><xsl:value-of select="substring($text, 11, 4)"/>
<xsl:text>, 0x</xsl:text><xsl:value-of select="substring($text, 16, 4)"/>
<xsl:text>, {0x</xsl:text><xsl:value-of select="substring($text, 21, 2)"/>
<xsl:text>, 0x</xsl:text><xsl:value-of select="substring($text, 23, 2)"/>
<xsl:text>, 0x</xsl:text><xsl:value-of select="substring($text, 26, 2)"/>
<xsl:text>, 0x</xsl:text><xsl:value-of select="substring($text, 28, 2)"/>
<xsl:text>, 0x</xsl:text><xsl:value-of select="substring($text, 30, 2)"/>
<xsl:text>, 0x</xsl:text><xsl:value-of select="substring($text, 32, 2)"/>
<xsl:text>, 0x</xsl:text><xsl:value-of select="substring($text, 34, 2)"/>
<xsl:text>, 0x</xsl:text><xsl:value-of select="substring($text, 36, 2)"/>
<xsl:text>}}</xsl:text>
</xsl:template>

</xsl:stylesheet>
