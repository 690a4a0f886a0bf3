-- Saved action queries, run by name.
INSERT INTO Z_QueryAzioni (Nome, "SQL") VALUES
    ('Q_ValuteAnnullaPrincipale', 'UPDATE T_Valute SET Principale = 0');
INSERT INTO Z_QueryAzioni (Nome, "SQL") VALUES
    ('Q_RiorganizzazioneAzzeraSaldi', 'UPDATE T_Risorse SET Saldo = ifnull(SaldoIni, 0)');
INSERT INTO Z_QueryAzioni (Nome, "SQL") VALUES
    ('Q_RiorganizzazioneAzzeraTotali', 'DELETE FROM T_Totali');
INSERT INTO Z_QueryAzioni (Nome, "SQL") VALUES
    ('Q_CancellaMovBuffer', 'DELETE FROM T_MovBuffer');
