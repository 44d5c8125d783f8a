-- A base text stands once whatever its letter case: the report looks texts
-- up without regard to case, so two spellings of one text could not both be
-- reached. es_ci compares without regard to case.
CREATE UNIQUE INDEX Textos_TextoBase ON Textos (TextoBase)
GO
