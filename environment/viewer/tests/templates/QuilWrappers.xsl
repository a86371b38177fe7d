<?xml version="1.0"?>
<!-- A stand-in wrapper template for the viewer's tests: one line per type of the description. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>
<xsl:template match="/TYPELIB">
<xsl:text>// wrappers of </xsl:text><xsl:value-of select="NAME"/>
<xsl:text>&#10;</xsl:text>
<xsl:for-each select="TYPEINFO">
<xsl:value-of select="TYPE"/><xsl:text> </xsl:text><xsl:value-of select="NAME"/>
<xsl:text>&#10;</xsl:text>
</xsl:for-each>
</xsl:template>
</xsl:stylesheet>
