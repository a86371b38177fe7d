<?xml version="1.0"?>
<!-- Lists the library's types, one line each, with text that must survive the transform. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>
<xsl:template match="/TYPELIB">
<xsl:text>// </xsl:text><xsl:value-of select="NAME"/><xsl:text> late=</xsl:text><xsl:value-of select="LATE_BINDING"/>
<xsl:text>&#10;</xsl:text>
<xsl:for-each select="TYPEINFO">
<xsl:value-of select="TYPE"/><xsl:text> </xsl:text><xsl:value-of select="NAME"/><xsl:text> : </xsl:text><xsl:value-of select="DESCRIPTION"/>
<xsl:text>&#10;</xsl:text>
</xsl:for-each>
</xsl:template>
</xsl:stylesheet>
